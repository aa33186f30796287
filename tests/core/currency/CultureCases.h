#pragma once
#include <algorithm>
#include <ostream>
#include <string>

#include <gtest/gtest.h>

#include "platform/device/Culture.h"

// The two cultures every number table runs under. Expected texts are written for the "."
// culture; SwapSeparators turns them into the "," culture's.
struct CultureCase {
    const char* name;
    platform::NumberCulture culture;
};

inline const CultureCase kPointCulture{"Point", {".", ","}};
inline const CultureCase kCommaCulture{"Comma", {",", "."}};

inline void PrintTo(const CultureCase& c, std::ostream* os) { *os << c.name; }

inline std::string SwapSeparators(std::string text) {
    std::transform(text.begin(), text.end(), text.begin(), [](char c) { return c == '.' ? ',' : c == ',' ? '.' : c; });
    return text;
}

inline std::string Expected(const CultureCase& c, const std::string& pointText) {
    return c.culture.decimalSeparator == "." ? pointText : SwapSeparators(pointText);
}

inline std::string CultureName(const testing::TestParamInfo<CultureCase>& info) { return info.param.name; }
