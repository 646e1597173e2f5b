#include "annotation/fileitem.h"
