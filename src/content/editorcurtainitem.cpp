#include "content/editorcurtainitem.h"
