#include "content/answerbutton.h"
