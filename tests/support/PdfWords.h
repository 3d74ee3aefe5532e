// A PDF read back as its words and their boxes in points from the top-left of the paper
// (`pdftotext -bbox`, from poppler-utils), and the Letter paper with half-inch margins the PDF
// tests print on. Not responsible for finding pdftotext: each test asserts that it is there.
#pragma once

#include <QPageLayout>
#include <QPageSize>
#include <QPrinter>
#include <cstdio>
#include <memory>
#include <regex>
#include <string>
#include <vector>

namespace tw::test {

struct PdfWord {
    int Page = 0;  // from 1
    double XMin = 0, YMin = 0, XMax = 0, YMax = 0;
    std::string Text;
};

struct PdfWords {
    int Pages = 0;
    std::vector<PdfWord> Words;
};

inline PdfWords ReadPdfWords(const std::string& file) {
    const std::string command = "pdftotext -bbox '" + file + "' - 2>&1";
    FILE* pipe = popen(command.c_str(), "r");
    std::string out;
    if (pipe != nullptr) {
        char buffer[4096];
        while (std::size_t n = std::fread(buffer, 1, sizeof buffer, pipe)) out.append(buffer, n);
        pclose(pipe);
    }
    static const std::regex word(
        R"re(<word xMin="([0-9.]+)" yMin="([0-9.]+)" xMax="([0-9.]+)" yMax="([0-9.]+)">([^<]*)</word>)re");
    PdfWords read;
    std::size_t start = 0;
    while (start < out.size()) {
        std::size_t end = out.find('\n', start);
        if (end == std::string::npos)
            end = out.size();
        const std::string line = out.substr(start, end - start);
        std::smatch m;
        if (line.find("<page ") != std::string::npos) {
            ++read.Pages;
        } else if (std::regex_search(line, m, word)) {
            read.Words.push_back({read.Pages, std::stod(m[1]), std::stod(m[2]), std::stod(m[3]),
                                  std::stod(m[4]), m[5]});
        }
        start = end + 1;
    }
    return read;
}

// Page unit (x, y) lies at 36 + 0.72 x, 36 - 0.72 y pt; 10 inches printable.
inline std::unique_ptr<QPrinter> LetterPdf(const std::string& file) {
    auto printer = std::make_unique<QPrinter>(QPrinter::HighResolution);
    printer->setOutputFormat(QPrinter::PdfFormat);
    printer->setOutputFileName(QString::fromStdString(file));
    printer->setPageSize(QPageSize(QPageSize::Letter));
    printer->setPageMargins(QMarginsF(0.5, 0.5, 0.5, 0.5), QPageLayout::Inch);
    return printer;
}

}  // namespace tw::test
