// The paper this system prints on unless told otherwise, found as Debian's paperconf finds it:
// the PAPERSIZE variable, then the file PAPERCONF names (or else /etc/papersize); without them
// (or when what they name is no paper), the paper of the locale's LC_PAPER; else US Letter.
// Not responsible for a printer's own paper, which its queue knows.
#pragma once

#include <QPageSize>
#include <QString>

namespace tw::qt {

QPageSize SystemPaperSize();

// The paper a paperconf name stands for ("a4", "letter", "Legal"); invalid when none.
QPageSize PaperNamed(const QString& name);

}  // namespace tw::qt
