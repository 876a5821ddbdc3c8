// The widget edge of the program's text: Windows-1251 bytes to QString and back, one UTF-16 unit
// per byte through the program's own table, so a text makes the round trip unchanged.
#pragma once

#include <QString>
#include <string>
#include <string_view>

namespace mv {

QString FromAnsi(std::string_view text1251);
// Every UTF-16 unit becomes one byte ('?' where Windows-1251 has no such character), so positions
// in the QString and in the bytes stay the same.
std::string ToAnsi(const QString& text);

// Native file names (the bytes the file system uses) to QString and back.
QString FromNativePath(const std::string& path);
std::string ToNativePath(const QString& path);

} // namespace mv
