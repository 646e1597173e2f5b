#include "content/filebutton.h"
