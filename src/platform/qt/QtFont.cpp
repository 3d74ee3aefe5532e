#include "platform/qt/QtFont.h"

#include <QFontDatabase>
#include <QFontMetricsF>
#include <QHash>
#include <QRawFont>
#include <QStringList>
#include <algorithm>
#include <cmath>
#include <optional>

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

// The weight of the installed style that a font of `weight` in `family` is drawn with: the
// nearest one of the same slant, as the font database picks it. Zero when that is not certain:
// no single family, two styles equally near, one far off, or a face lighter than bold for a bold
// font, which the engine thickens and might measure apart.
int DrawnWeight(const QStringList& families, int weight, bool italic) {
    if (families.size() != 1)
        return 0;
    int best = 0;
    int bestDistance = -1;
    bool tie = false;
    const QString& family = families.front();
    for (const QString& style : QFontDatabase::styles(family)) {
        if (QFontDatabase::italic(family, style) != italic)
            continue;
        const int styleWeight = QFontDatabase::weight(family, style);
        const int distance = std::abs(styleWeight - weight);
        if (bestDistance < 0 || distance < bestDistance) {
            best = styleWeight;
            bestDistance = distance;
            tie = false;
        } else if (distance == bestDistance && styleWeight != best) {
            tie = true;
        }
    }
    if (bestDistance < 0 || tie || bestDistance > 100 ||
        (weight >= QFont::Bold && best < QFont::Bold))
        return 0;
    return best;
}

// A face's cell (ascent plus descent) at `pixels`, in 64ths of a pixel, worked out from its
// tables as the font engine works it out for an outline face: OS/2 metrics over hhea ones, each
// scaled and divided with rounding in 64ths. Empty for faces with bitmaps or without the tables.
struct TableCell {
    qint64 Ascent = 0;
    qint64 Descent = 0;
};

std::optional<TableCell> CellFromTables(const QRawFont& raw, int pixels) {
    if (!raw.isValid() || !raw.fontTable("EBLC").isEmpty() || !raw.fontTable("CBLC").isEmpty() ||
        !raw.fontTable("bdat").isEmpty())
        return std::nullopt;
    const qint64 unitsPerEm = std::lround(raw.unitsPerEm());
    if (unitsPerEm <= 0)
        return std::nullopt;
    // value * pixels / unitsPerEm in 64ths, rounded half away from zero.
    auto scaled = [&](qint64 value) {
        const qint64 magnitude = std::abs(value) * pixels * 64;
        const qint64 divisor = unitsPerEm * 64;
        const qint64 result = ((magnitude << 6) + (divisor >> 1)) / divisor;
        return value < 0 ? -result : result;
    };
    auto at = [](const QByteArray& table, int offset) {
        return static_cast<int>((static_cast<unsigned char>(table[offset]) << 8) |
                                static_cast<unsigned char>(table[offset + 1]));
    };
    auto signedAt = [&](const QByteArray& table, int offset) {
        return static_cast<int>(static_cast<qint16>(at(table, offset)));
    };
    std::optional<TableCell> cell;
    const QByteArray hhea = raw.fontTable("hhea");
    if (hhea.size() >= 10 && (signedAt(hhea, 4) != 0 || signedAt(hhea, 6) != 0))
        cell = TableCell{scaled(signedAt(hhea, 4)), -scaled(signedAt(hhea, 6))};
    const QByteArray os2 = raw.fontTable("OS/2");
    if (os2.size() >= 78) {
        constexpr int UseTypoMetrics = 0x80;
        if (at(os2, 62) & UseTypoMetrics) {
            if (signedAt(os2, 68) != 0 || signedAt(os2, 70) != 0)
                cell = TableCell{scaled(signedAt(os2, 68)), -scaled(signedAt(os2, 70))};
        } else if (at(os2, 74) != 0 || at(os2, 76) != 0) {
            cell = TableCell{scaled(at(os2, 74)), scaled(at(os2, 76))};
        }
    }
    return cell;
}

// The cell per em of the faces the fallbacks stand in for (Times New Roman for serif, Arial
// for the rest), a first guess at the em size a cell height asks for.
double TypicalCellToEm(QFont::StyleHint hint) {
    return hint == QFont::Serif ? (1825.0 + 443.0) / 2048.0 : (1854.0 + 434.0) / 2048.0;
}

// The face's cell height per pixel of em, as measured at 1000 pixels (the ratio scales with the
// size), found once per face and remembered, since the page makes the same few fonts again and
// again. Measuring makes a font engine of its own, the dearest part of the page's first paint,
// so the ratio is worked out from the tables of the face made at the em size first guessed for
// `wanted`, which most often is the very size the font is then made in. That engine's own cell
// must come out as the tables give it, in fractions of a pixel the engine has not rounded;
// otherwise the face is measured.
double CellToEmRatio(QFont font, int wanted, QFont::StyleHint hint) {
    static QHash<QString, double> known;
    const QString key =
        font.family() + u'/' + QString::number(font.weight()) + (font.italic() ? u'i' : u'n');
    if (const auto found = known.constFind(key); found != known.constEnd())
        return *found;
    constexpr int probeSize = 1000;
    double probeCell = 0;
    const int guess = std::max(1, static_cast<int>(std::lround(wanted / TypicalCellToEm(hint))));
    QFont guessed = font;
    guessed.setPixelSize(guess);
    const QRawFont raw = QRawFont::fromFont(guessed);
    const std::optional<TableCell> atGuess = CellFromTables(raw, guess);
    const std::optional<TableCell> atProbe = CellFromTables(raw, probeSize);
    if (atGuess && atProbe && std::lround(raw.ascent() * 64) == atGuess->Ascent &&
        std::lround(raw.descent() * 64) == atGuess->Descent &&
        (atGuess->Ascent % 64 != 0 || atGuess->Descent % 64 != 0)) {
        probeCell = static_cast<double>(atProbe->Ascent + atProbe->Descent) / 64.0;
    } else {
        font.setPixelSize(probeSize);
        probeCell = QFontMetricsF(font).height();
    }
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
    const int weight =
        description.Weight <= 0 ? QFont::Normal : std::clamp(description.Weight, 100, 900);
    // Asking for the weight of the style the font is drawn with lets the fonts of one face and
    // size share a font engine, and the fonts of one face share their measure of the cell.
    const int drawn = DrawnWeight(font.families(), weight, description.Italic);
    font.setWeight(static_cast<QFont::Weight>(drawn > 0 ? drawn : weight));
    font.setItalic(description.Italic);
    font.setUnderline(description.Underline);
    font.setKerning(false);

    const int wanted = std::max(pixels, 1);
    if (!isCellHeight) {
        font.setPixelSize(wanted);
        return font;
    }
    font.setPixelSize(
        std::max(1, static_cast<int>(std::lround(wanted / CellToEmRatio(font, wanted, hint)))));
    return font;
}

}  // namespace tw::qt
