// What most test files include, on top of the libraries' (see Library.h).
#pragma once

#include "Library.h"

#include <gtest/gtest.h>

#if __has_include(<QTemporaryDir>)
#include <QTemporaryDir>
#endif
#if __has_include(<QTest>)
#include <QTest>
#endif
