#include "content/zoombutton.h"
