// The invoice-number and tax-rate readers over arbitrary file contents: the number text keeps
// to its limit, advancing always stores a whole number one above the old one (or 1), a stored
// rate is always a finite number, and the text the tax prompt offers reads as that rate or as
// no number at all.
#pragma once

#include <cstdint>
#include <limits>
#include <string>

#include "FuzzSupport.h"
#include "datafiles/SettingsFiles.h"
#include "model/Amount.h"
#include "platform/fake/FakeHost.h"

namespace tw::fuzz {

namespace detail {

inline std::string_view TrimBlanks(std::string_view text) {
    while (!text.empty() && (text.front() == ' ' || text.front() == '\t')) text.remove_prefix(1);
    while (!text.empty() && (text.back() == ' ' || text.back() == '\t')) text.remove_suffix(1);
    return text;
}

}  // namespace detail

inline std::string RunNumberAndRate(Bytes bytes) {
    Findings findings;
    if (!WriteInputFile("win_f2.pas", bytes) || !WriteInputFile("win_f5.pas", bytes))
        return "could not write the input files\n";
    fake::FakeHost host;

    const std::string before = ReadInvoiceNumberText(host);
    findings.Expect(before.size() <= 255, "invoice number text over 255 characters");
    findings.Expect(before.find_first_of("\r\n\x1a") == std::string::npos,
                    "invoice number text holds a line end or Ctrl-Z");
    std::int64_t number = 0;
    std::int64_t expected = 1;
    bool atLargest = false;
    if (ParseWholeNumber(detail::TrimBlanks(before), number)) {
        atLargest = number == std::numeric_limits<std::int64_t>::max();
        expected = atLargest ? number : number + 1;
    }
    const bool advanced = AdvanceInvoiceNumber(host);
    if (atLargest) {
        // There is no next number: the file stays as it was and the caller is told.
        findings.Expect(!advanced, "advancing past the largest number claimed to succeed");
        findings.Expect(ReadInvoiceNumberText(host) == before,
                        "advancing at the largest number changed the file");
    } else {
        findings.Expect(advanced, "advancing failed below the largest number");
        findings.Expect(ReadInvoiceNumberText(host) == std::to_string(expected),
                        "advancing did not store the next number");
    }

    // The tax prompt offers the stored line as it stands; it reads as a number exactly when it
    // gives the value the start-up reads.
    const std::string offered = ReadTaxRateText(host);
    findings.Expect(offered.size() <= 255, "offered tax text over 255 characters");
    Amount read;
    if (ReadAmount(offered, read))
        findings.Expect(read == ReadStoredTaxRate(host),
                        "a rate that reads differs from the stored");
    else
        findings.Expect(ReadStoredTaxRate(host) == Amount(),
                        "a text that does not read gave a rate");
    // Whatever the tax prompt held is stored as typed and read back as the prompt reads it.
    WriteTaxRateText(host, before);
    findings.Expect(ReadStoredTaxRate(host) == ParseAmount(before),
                    "a typed rate read back differently");
    return findings.Text();
}

}  // namespace tw::fuzz
