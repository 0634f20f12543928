#include "core/record_file.h"
