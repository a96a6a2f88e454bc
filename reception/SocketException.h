#pragma once

#include "common/Exception.h"

// A failure of the socket component.
CHRONAVAL_EXCEPTION_CLASS(ESocketException, Exception);
