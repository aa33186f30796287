#pragma once
#include <string>

// One formatted amount: the scaled value as text and the names of its group of thousands.
class CurrencyDetail {
public:
    CurrencyDetail(std::string formattedNumber, std::string shortScale, std::string longScale);

    const std::string& FormattedNumber() const { return _formattedNumber; }
    const std::string& ShortScale() const { return _shortScale; }
    const std::string& LongScale() const { return _longScale; }

private:
    std::string _formattedNumber;
    std::string _shortScale;
    std::string _longScale;
};
