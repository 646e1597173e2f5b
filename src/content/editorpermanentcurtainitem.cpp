#include "content/editorpermanentcurtainitem.h"
