// The fixed names of the data files in the working directory, and how a fixed name is found
// on a file system that tells letter cases apart. Not responsible for opening anything.
#pragma once

#include <string>
#include <string_view>

namespace tw {

inline constexpr std::string_view CustomerFileName = "win_f1.pas";
inline constexpr std::string_view InvoiceNumberFileName = "win_f2.pas";
inline constexpr std::string_view ProductFileName = "win_f3.pas";
inline constexpr std::string_view RequiredMarkerFileName = "win_f4.pas";
inline constexpr std::string_view TaxRateFileName = "win_f5.pas";
inline constexpr std::string_view InvoiceDatabaseFileName = "win_f6.pas";
inline constexpr std::string_view ScratchFileName = "spare.pas";
inline constexpr std::string_view LogoFileName = "mylogo.bmp";
inline constexpr std::string_view ReceivablesJournalFileName = "receivables-journal.pas";
inline constexpr std::string_view PaymentTermsFileName = "payment-terms.pas";

// The entry of the working directory that stands for `name`: the name itself (lower case)
// when it exists, otherwise the first entry whose name matches it without regard to case,
// otherwise `name` unchanged. Probe and open both go through this, so they always agree.
std::string ResolveDataFileName(std::string_view name);

// Whether the working directory holds an entry of any kind for `name`, case ignored.
// Any failure of the search counts as not found.
bool ProbeDataFileName(std::string_view name);

}  // namespace tw
