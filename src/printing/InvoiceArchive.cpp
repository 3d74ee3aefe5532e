#include "printing/InvoiceArchive.h"

#include <sys/stat.h>

#include <cerrno>
#include <cstring>

#include "model/Amount.h"
#include "page/InvoicePage.h"
#include "platform/PosixFiles.h"

namespace tw {

namespace {

constexpr std::string_view NotKeptCaption = "Invoice Copy";

// The folder of the kept copies, made when missing (then `made` is set); a link or a file in
// its place is refused, so a copy never lands outside the shop. Empty, or why not.
std::string ArchiveFolderProblem(bool& made) {
    const std::string folder(ArchiveFolderName);
    made = ::mkdir(folder.c_str(), 0777) == 0;
    if (!made && errno != EEXIST)
        return "Cannot make the folder " + folder + ": " + std::strerror(errno);
    struct stat info {};
    if (::lstat(folder.c_str(), &info) != 0)
        return "Cannot open the folder " + folder + ": " + std::strerror(errno);
    if (!S_ISDIR(info.st_mode))
        return folder + " is not a folder.";
    return {};
}

}  // namespace

std::string KeptCopyName(std::string_view invoiceNumber) {
    if (!IsPlainDigits(invoiceNumber))
        return {};
    return std::string(ArchiveFolderName) + "/" + std::string(invoiceNumber) + ".pdf";
}

void KeepPostedCopy(Host& host, const CurrentInvoice& invoice, const Logo& logo) {
    // The number it was printed and posted under; "win_f2.pas" already holds the next one.
    const std::string number = invoice.InvoiceNumberText;
    const std::string name = KeptCopyName(number);
    std::string problem;
    bool madeFolder = false;
    if (name.empty()) {
        problem = "The invoice number \"" + number +
                  "\" is not a whole number, so it gives no file name.";
    } else {
        problem = ArchiveFolderProblem(madeFolder);
    }
    if (problem.empty()) {
        std::unique_ptr<Printer> file = host.PdfFile(name, PdfFileKind::Kept, "Invoice " + number);
        if (file) {
            // A document that could not be started draws to no effect, and its end gives
            // that failure again.
            static_cast<void>(file->StartDocument());
            file->StartPage();
            DrawInvoicePage(file->PageSurface(), invoice, logo, number);
            file->EndPage();
            if (const std::optional<Failure> failed = file->EndDocument())
                problem = failed->Text;
        } else {
            problem = "No PDF file can be written here.";
        }
    }
    // A folder made for this copy lasts only once the shop folder's entry for it is synced.
    if (problem.empty() && madeFolder) {
        if (const SystemError error = SyncFolder(std::string(".")); !error.Ok())
            problem = "Cannot sync the shop folder: " + error.Words();
    }
    if (problem.empty())
        return;
    host.MessageBox(
        Owner::MainWindow(),
        "Invoice " + number + " was posted, but its copy could not be kept.\r" + problem,
        NotKeptCaption, MessageIcon::Warning, MessageButtons::Ok);
}

}  // namespace tw
