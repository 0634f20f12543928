#include "core/file_pages.h"
