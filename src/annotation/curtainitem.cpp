#include "annotation/curtainitem.h"
