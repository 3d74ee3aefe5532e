#include "datafiles/SettingsFiles.h"

#include <algorithm>
#include <cstdint>
#include <limits>

#include "datafiles/DataFileNames.h"
#include "datafiles/DataFileReader.h"
#include "datafiles/DataFileWriter.h"
#include "model/Amount.h"

namespace tw {

namespace {

std::string_view WithoutBlanksAround(std::string_view text) {
    auto blank = [](char c) { return c == ' ' || c == '\t'; };
    while (!text.empty() && blank(text.front())) text.remove_prefix(1);
    while (!text.empty() && blank(text.back())) text.remove_suffix(1);
    return text;
}

std::string ReadFirstLine(DataFileReader& file) {
    std::string line = file.ReadField();
    file.SkipLine();
    return line;
}

std::string ReadFirstLineOf(Host& host, std::string_view name) {
    DataFileReader file(host);
    file.OpenForReading(name);
    std::string text = ReadFirstLine(file);
    file.Close();
    return text;
}

}  // namespace

std::string ReadInvoiceNumberText(Host& host) {
    std::string text = ReadFirstLineOf(host, InvoiceNumberFileName);
    // Blanks around the digits are no part of the number, as advancing it already reads it;
    // a text that is no number at all is shown as it stands.
    const std::string_view digits = WithoutBlanksAround(text);
    if (IsPlainDigits(digits))
        return std::string(digits);
    return text;
}

bool AdvanceInvoiceNumber(Host& host) {
    DataFileReader file(host);
    file.OpenForReading(InvoiceNumberFileName);
    std::string text = ReadFirstLine(file);
    file.Close();
    // A stray blank must not restart the numbering; anything else that is not a whole
    // number counts as 0, so the next number is 1.
    std::int64_t number = 0;
    if (!ParseWholeNumber(WithoutBlanksAround(text), number))
        number = 0;
    if (number == std::numeric_limits<std::int64_t>::max())
        return false;
    ++number;
    DataFileWriter replacement(host);
    replacement.CreateReplacement(ScratchFileName, InvoiceNumberFileName);
    replacement.WriteInteger(number);
    replacement.EndLine();
    replacement.CommitReplacement();
    return true;
}

void WriteTaxRateText(Host& host, std::string_view text) {
    DataFileWriter file(host);
    file.CreateReplacement(ScratchFileName, TaxRateFileName);
    file.WriteField(text);
    file.EndLine();
    file.CommitReplacement();
}

Amount ReadStoredTaxRate(Host& host) {
    const std::string text = ReadFirstLineOf(host, TaxRateFileName);
    // The line holds the rate as it was typed; the tax command's own conversion of the same
    // text gives the rate it applied, so after a restart the rate is the same.
    return ParseAmount(text);
}

std::string ReadTaxRateText(Host& host) {
    return ProbeDataFileName(TaxRateFileName) ? ReadFirstLineOf(host, TaxRateFileName)
                                              : std::string();
}

}  // namespace tw
