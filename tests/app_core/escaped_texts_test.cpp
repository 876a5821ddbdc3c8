// The settings' default scheme name was once written as Windows-1251 escapes; it is compared here
// with the bytes it was, so writing it readably changed nothing that is stored.
#include <gtest/gtest.h>

#include "app/core/main_settings.h"

namespace mv {
namespace {

TEST(EscapedTexts, DefaultSchemeSetting) {
    EXPECT_EQ(kDefaultLatSchemeSetting, "\xD3\xED\xE8\xE2\xE5\xF0\xF1\xE0\xEB\xFC\xED\xE0\xFF");
}

} // namespace
} // namespace mv
