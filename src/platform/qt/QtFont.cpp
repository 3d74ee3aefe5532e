#include "platform/qt/QtFont.h"

#include <QFontDatabase>
#include <QFontMetricsF>
#include <QHash>
#include <QStringList>
#include <algorithm>
#include <cmath>

#include "platform/qt/QtLatin1.h"

namespace tw::qt {

namespace {

// Family bits of a pitch-and-family byte.
constexpr int FamilyRoman = 0x10;
constexpr int FamilySwiss = 0x20;
constexpr int FamilyModern = 0x30;
constexpr int FamilyScript = 0x40;
constexpr int FamilyDecorative = 0x50;
constexpr int FixedPitch = 1;

// The faces a missing face falls back to, best first. The Liberation faces have the metrics of
// the faces a shop's printer driver would put in for a sans-serif or serif page font, so texts
// keep the widths the page's columns were laid out for; the generic name comes last.
QStringList FallbackFamilies(QFont::StyleHint hint) {
    switch (hint) {
        case QFont::Serif:
            return {QStringLiteral("Liberation Serif"), QStringLiteral("Times New Roman"),
                    QStringLiteral("serif")};
        case QFont::Monospace:
            return {QStringLiteral("Liberation Mono"), QStringLiteral("monospace")};
        case QFont::Cursive:
            return {QStringLiteral("cursive")};
        case QFont::Decorative:
            return {QStringLiteral("fantasy")};
        default:
            return {QStringLiteral("Liberation Sans"), QStringLiteral("Arial"),
                    QStringLiteral("sans-serif")};
    }
}

bool FaceExists(const QString& face) {
    if (face.isEmpty())
        return false;
    const QStringList families = QFontDatabase::families();
    return std::any_of(families.begin(), families.end(), [&](const QString& family) {
        return family.compare(face, Qt::CaseInsensitive) == 0;
    });
}

// The fallback faces for a kind of family: the first of them that is installed on its own,
// found once per kind, or else the whole list. Qt picks that same face from the list, but a
// font given more families than one also gathers the glyph fallbacks of the rest for every
// size and style it is made in, which is most of what the page's first fonts cost.
const QStringList& ResolvedFallback(QFont::StyleHint hint) {
    static QHash<int, QStringList> known;
    if (const auto found = known.constFind(hint); found != known.constEnd())
        return *found;
    QStringList families = FallbackFamilies(hint);
    const auto installed = std::find_if(families.begin(), families.end(), FaceExists);
    if (installed != families.end())
        families = QStringList{*installed};
    return *known.insert(hint, families);
}

// The face's cell height per pixel of em, measured once per face at a large size (the ratio
// scales with the size) and remembered, since the page makes the same few fonts again and again.
double CellToEmRatio(QFont font) {
    static QHash<QString, double> known;
    const QString key =
        font.family() + u'/' + QString::number(font.weight()) + (font.italic() ? u'i' : u'n');
    if (const auto found = known.constFind(key); found != known.constEnd())
        return *found;
    constexpr int probeSize = 1000;
    font.setPixelSize(probeSize);
    const double probeCell = QFontMetricsF(font).height();
    const double ratio = probeCell > 0 ? probeCell / probeSize : 1.0;
    known.insert(key, ratio);
    return ratio;
}

}  // namespace

QFont::StyleHint FamilyStyleHint(int pitchAndFamily) {
    switch (pitchAndFamily & 0xF0) {
        case FamilyRoman:
            return QFont::Serif;
        case FamilySwiss:
            return QFont::SansSerif;
        case FamilyModern:
            return QFont::Monospace;
        case FamilyScript:
            return QFont::Cursive;
        case FamilyDecorative:
            return QFont::Decorative;
        default:
            return (pitchAndFamily & 3) == FixedPitch ? QFont::Monospace : QFont::SansSerif;
    }
}

QFont MakeQFont(const FontSpec& description, int pixels, bool isCellHeight) {
    QFont font;
    const QFont::StyleHint hint = FamilyStyleHint(description.PitchAndFamily);
    const QString face = FromLatin1(description.Face);
    if (FaceExists(face)) {
        font.setFamily(face);
    } else {
        font.setFamilies(ResolvedFallback(hint));
    }
    font.setStyleHint(hint, QFont::PreferDefault);
    font.setWeight(description.Weight <= 0
                       ? QFont::Normal
                       : static_cast<QFont::Weight>(std::clamp(description.Weight, 100, 900)));
    font.setItalic(description.Italic);
    font.setUnderline(description.Underline);
    font.setKerning(false);

    const int wanted = std::max(pixels, 1);
    if (!isCellHeight) {
        font.setPixelSize(wanted);
        return font;
    }
    font.setPixelSize(std::max(1, static_cast<int>(std::lround(wanted / CellToEmRatio(font)))));
    return font;
}

}  // namespace tw::qt
