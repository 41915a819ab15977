// The defaults file ships UTF-16LE with its byte-order mark and holds every
// section and value of its source.
#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <string>

#include "tests/support/ShippedDefaults.h"

namespace {

std::string readBytes(const char* path) {
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

TEST(ShippedDefaults, IsUtf16WithByteOrderMark) {
  const std::string bytes = readBytes(SELVAR_DEFAULTS_FILE);
  ASSERT_GE(bytes.size(), 4u);
  EXPECT_EQ(bytes.substr(0, 2), std::string("\xFF\xFE"));
  EXPECT_EQ(bytes.size() % 2, 0u);
}

TEST(ShippedDefaults, HoldsEverySectionAndValueOfItsSource) {
  // The source is plain text: sections and "key = value" lines.
  std::ifstream source(SELVAR_DEFAULTS_SOURCE);
  std::string line, section;
  int values = 0;
  while (std::getline(source, line)) {
    line = line.substr(0, line.find(';'));
    if (line.empty()) continue;
    if (line.front() == '[') {
      section = line.substr(1, line.find(']') - 1);
      EXPECT_GT(shippedDefaults().readSection(CString(section.c_str())).size(), 1) << section;
      continue;
    }
    const size_t equals = line.find('=');
    if (equals == std::string::npos) continue;
    std::string key = line.substr(0, equals);
    key.erase(key.find_last_not_of(" \t") + 1);
    const double value = std::stod(line.substr(equals + 1));
    EXPECT_EQ(shippedDefaults().readSection(CString(section.c_str())).getValue(CString(key.c_str())), value)
        << section << " " << key;
    ++values;
  }
  EXPECT_GT(values, 400);
}

}  // namespace
