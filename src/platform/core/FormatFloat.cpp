// Number formatting with format strings of placeholders, and the general number text.
//
// Rounding: the value is first taken as its 15-significant-digit decimal (DecimalDigits), then
// rounded half away from zero on those decimal digits. So 0.005, 1.005 and 2.675 all round up
// at two decimals, as a person reading the numbers expects, and a sum such as
// 0.1 + 0.2 + 0.045 (0.34500000000000003) rounds like 0.345 would.
#include "FormatFloat.h"

#include "DecimalDigits.h"

#include <QStringView>

#include <algorithm>
#include <array>
#include <charconv>
#include <cmath>
#include <string>
#include <vector>

namespace korva {

/// One section of a number format as read.
struct NumberFormatSection {
    /// One piece of the section.
    struct Token {
        enum Kind { Literal, IntDigit, FracDigit, Point, Exponent } kind = Literal;
        QString text;      // Literal: the text; Exponent: "E" or "e"
        QChar placeholder; // IntDigit, FracDigit: '0' or '#'
        bool exponentPlus = false;
        int exponentDigits = 0;
    };
    /// The section's text is empty: the general format stands in for it where it applies.
    bool empty = true;
    std::vector<Token> tokens;
    bool grouping = false;
    int intPlaces = 0;
    int fracPlaces = 0;
    int forcedInt = 0; // integer placeholders from the first '0' on
    int minFrac = 0;   // fraction placeholders up to the last '0'
    bool exponent = false;
};

namespace {

constexpr int generalPrecision = 15;
constexpr int maxExponentDigits = 4;

using Section = NumberFormatSection;
using Token = NumberFormatSection::Token;

void appendLiteral(std::vector<Token>& tokens, QStringView text) {
    if (tokens.empty() || tokens.back().kind != Token::Literal)
        tokens.push_back({Token::Literal, {}, {}, false, 0});
    tokens.back().text += text;
}

Section parseSection(QStringView text) {
    Section section;
    section.empty = text.isEmpty();
    bool seenPoint = false;
    int firstZeroInt = -1;
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar c = text.at(i);
        if (c == QLatin1Char('"') || c == QLatin1Char('\'')) {
            const qsizetype end = text.indexOf(c, i + 1);
            appendLiteral(section.tokens, text.mid(i + 1, end < 0 ? -1 : end - i - 1));
            i = end < 0 ? text.size() : end;
        } else if (section.exponent) {
            appendLiteral(section.tokens, {&c, 1}); // after the exponent everything is literal
        } else if (c == QLatin1Char('0') || c == QLatin1Char('#')) {
            if (seenPoint) {
                ++section.fracPlaces;
                if (c == QLatin1Char('0'))
                    section.minFrac = section.fracPlaces;
                section.tokens.push_back({Token::FracDigit, {}, c, false, 0});
            } else {
                if (c == QLatin1Char('0') && firstZeroInt < 0)
                    firstZeroInt = section.intPlaces;
                ++section.intPlaces;
                section.tokens.push_back({Token::IntDigit, {}, c, false, 0});
            }
        } else if (c == QLatin1Char('.')) {
            if (!seenPoint)
                section.tokens.push_back({Token::Point, {}, {}, false, 0});
            seenPoint = true;
        } else if (c == QLatin1Char(',')) {
            if (!seenPoint)
                section.grouping = true;
        } else if ((c == QLatin1Char('E') || c == QLatin1Char('e')) && i + 2 < text.size() &&
                   (text.at(i + 1) == QLatin1Char('+') || text.at(i + 1) == QLatin1Char('-')) &&
                   text.at(i + 2) == QLatin1Char('0') &&
                   section.intPlaces + section.fracPlaces > 0) {
            Token token{Token::Exponent, c, {}, text.at(i + 1) == QLatin1Char('+'), 0};
            i += 2;
            while (i < text.size() && text.at(i) == QLatin1Char('0')) {
                ++token.exponentDigits;
                ++i;
            }
            --i;
            token.exponentDigits = std::min(token.exponentDigits, maxExponentDigits);
            section.tokens.push_back(token);
            section.exponent = true;
        } else {
            appendLiteral(section.tokens, {&c, 1});
        }
    }
    if (firstZeroInt >= 0)
        section.forcedInt = section.intPlaces - firstZeroInt;
    return section;
}

/// The sections of a format: its text between the ';' that stand outside quotes, views into
/// the format (no copies: every value a report prints splits its format). At most three; a
/// third ';' ends the last.
struct Sections {
    std::array<QStringView, 3> text;
    std::size_t count = 1;
};

Sections splitSections(QStringView format) {
    Sections sections;
    QChar quote;
    qsizetype start = 0;
    for (qsizetype i = 0; i < format.size(); ++i) {
        const QChar c = format.at(i);
        if (!quote.isNull()) {
            if (c == quote)
                quote = QChar();
        } else if (c == QLatin1Char('"') || c == QLatin1Char('\'')) {
            quote = c;
        } else if (c == QLatin1Char(';')) {
            sections.text[sections.count - 1] = format.sliced(start, i - start);
            if (sections.count == sections.text.size())
                return sections;
            ++sections.count;
            start = i + 1;
        }
    }
    sections.text[sections.count - 1] = format.sliced(start);
    return sections;
}

/// Lays the digits of `number` out in the section's placeholders; nothing when the value
/// rounds to zero and is not zero itself (the caller then formats a plain zero).
std::optional<QString> formatSection(const Section& section, DecimalDigits number,
                                     const FormatSettings& settings) {
    const bool wasZero = number.isZero();
    int exponent = 0;
    if (section.exponent && !wasZero) {
        exponent = number.intDigits() - section.intPlaces;
        number.setIntDigits(section.intPlaces);
    }
    number.roundToDecimals(section.fracPlaces);
    if (number.isZero() && !wasZero)
        return std::nullopt;
    if (section.exponent && number.intDigits() > section.intPlaces) { // 9.99 rounded to 10.0
        number.setIntDigits(number.intDigits() - 1);
        ++exponent;
    }

    std::string intDigits = number.integerPart();
    if (static_cast<int>(intDigits.size()) < section.forcedInt)
        intDigits.insert(0, static_cast<std::size_t>(section.forcedInt) - intDigits.size(), '0');
    std::string fracDigits = number.fractionPart();
    if (static_cast<int>(fracDigits.size()) < section.minFrac)
        fracDigits.resize(static_cast<std::size_t>(section.minFrac), '0');

    const int intCount = static_cast<int>(intDigits.size());
    QString out;
    // Digits, separators and a few literals: the text is built without growing.
    out.reserve(intCount + intCount / 3 + static_cast<qsizetype>(fracDigits.size()) + 8);
    auto emitIntDigit = [&](int index) {
        out += QLatin1Char(intDigits[static_cast<std::size_t>(index)]);
        const int left = intCount - 1 - index;
        if (section.grouping && left > 0 && left % 3 == 0)
            out += settings.thousandSeparator;
    };
    // Digits beyond the placeholders go in front of the first one (or of the point).
    const int extra = intCount - section.intPlaces;
    int intIndex = 0;
    int fracIndex = 0;
    for (const Token& token : section.tokens) {
        switch (token.kind) {
        case Token::Literal:
            out += token.text;
            break;
        case Token::IntDigit:
            if (intIndex == 0) {
                for (int i = 0; i < extra; ++i)
                    emitIntDigit(i);
            }
            if (intIndex + extra >= 0)
                emitIntDigit(intIndex + extra);
            ++intIndex;
            break;
        case Token::Point:
            if (section.intPlaces == 0) {
                for (int i = 0; i < intCount; ++i)
                    emitIntDigit(i);
            }
            if (!fracDigits.empty())
                out += settings.decimalSeparator;
            break;
        case Token::FracDigit:
            if (fracIndex < static_cast<int>(fracDigits.size()))
                out += QLatin1Char(fracDigits[static_cast<std::size_t>(fracIndex)]);
            ++fracIndex;
            break;
        case Token::Exponent: {
            out += token.text;
            if (exponent < 0)
                out += QLatin1Char('-');
            else if (token.exponentPlus)
                out += QLatin1Char('+');
            const QString digits = QString::number(std::abs(exponent));
            out += QString(std::max<qsizetype>(0, token.exponentDigits - digits.size()),
                           QLatin1Char('0')) +
                   digits;
            break;
        }
        }
    }
    return out;
}

QString nonFiniteText(double value) {
    if (std::isnan(value))
        return QStringLiteral("NAN");
    return value < 0 ? QStringLiteral("-INF") : QStringLiteral("INF");
}

} // namespace

QString formatFloat(const QString& format, double value, const FormatSettings& settings) {
    return NumberFormat(format).format(value, settings);
}

NumberFormat::NumberFormat(const QString& format) {
    const Sections sections = splitSections(format);
    for (std::size_t i = 0; i < sections.count; ++i)
        m_sections.push_back(parseSection(sections.text[i]));
}

NumberFormat::NumberFormat(const NumberFormat&) = default;
NumberFormat::NumberFormat(NumberFormat&&) noexcept = default;
NumberFormat& NumberFormat::operator=(const NumberFormat&) = default;
NumberFormat& NumberFormat::operator=(NumberFormat&&) noexcept = default;
NumberFormat::~NumberFormat() = default;

QString NumberFormat::format(double value, const FormatSettings& settings) const {
    if (!std::isfinite(value))
        return nonFiniteText(value);
    const DecimalDigits number(value);
    // A negative value with a negative section prints that section's own minus (or none);
    // with the positive section it gets a leading minus.
    const Section* section = &m_sections[0];
    bool prependMinus = false;
    if (number.isZero()) {
        if (m_sections.size() > 2 && !m_sections[2].empty)
            section = &m_sections[2];
    } else if (value < 0) {
        if (m_sections.size() > 1 && !m_sections[1].empty)
            section = &m_sections[1];
        else
            prependMinus = true;
    }
    if (section->empty)
        return floatToText(value, settings);
    const std::optional<QString> text = formatSection(*section, number, settings);
    if (!text) // rounds to zero: print the zero form, never "-0,00"
        return format(0.0, settings);
    return prependMinus ? QLatin1Char('-') + *text : *text;
}

QString floatToText(double value, const FormatSettings& settings) {
    if (!std::isfinite(value))
        return nonFiniteText(value);
    const DecimalDigits number(value);
    if (number.isZero())
        return QStringLiteral("0");
    QString text = value < 0 ? QStringLiteral("-") : QString();
    const int intDigits = number.intDigits();
    // Fixed notation from 0.00001 up to 15 integer digits, scientific ("1,5E-6") beyond.
    if (intDigits > generalPrecision || intDigits < -4) {
        const std::string& digits = number.digits();
        text += QLatin1Char(digits[0]);
        if (digits.size() > 1)
            text += settings.decimalSeparator + QString::fromLatin1(digits.substr(1));
        return text + QLatin1Char('E') + QString::number(intDigits - 1);
    }
    const std::string intPart = number.integerPart();
    const std::string fracPart = number.fractionPart();
    text += intPart.empty() ? QStringLiteral("0") : QString::fromLatin1(intPart);
    if (!fracPart.empty())
        text += settings.decimalSeparator + QString::fromLatin1(fracPart);
    return text;
}

namespace {

QString decimalsFormat(QString integerPart, int decimals) {
    if (decimals > 0)
        integerPart += QLatin1Char('.') + QString(decimals, QLatin1Char('0'));
    return integerPart;
}

} // namespace

QString floatToFixed(double value, int decimals, const FormatSettings& settings) {
    return formatFloat(decimalsFormat(QStringLiteral("0"), decimals), value, settings);
}

QString floatToNumber(double value, int decimals, const FormatSettings& settings) {
    return formatFloat(decimalsFormat(QStringLiteral("#,0"), decimals), value, settings);
}

std::optional<double> textToFloat(const QString& text, const FormatSettings& settings) {
    const QString trimmed = text.trimmed();
    // Checked by hand so that only the settings' separator counts as a decimal point.
    std::string plain;
    qsizetype i = 0;
    auto takeSign = [&] {
        if (i < trimmed.size() &&
            (trimmed.at(i) == QLatin1Char('+') || trimmed.at(i) == QLatin1Char('-')))
            plain += static_cast<char>(trimmed.at(i++).unicode());
    };
    auto takeDigits = [&] {
        const auto start = i;
        while (i < trimmed.size() && trimmed.at(i) >= QLatin1Char('0') &&
               trimmed.at(i) <= QLatin1Char('9'))
            plain += static_cast<char>(trimmed.at(i++).unicode());
        return i - start;
    };
    takeSign();
    auto mantissaDigits = takeDigits();
    if (i < trimmed.size() && trimmed.at(i) == settings.decimalSeparator) {
        plain += '.';
        ++i;
        mantissaDigits += takeDigits();
    }
    if (mantissaDigits == 0)
        return std::nullopt;
    if (i < trimmed.size() &&
        (trimmed.at(i) == QLatin1Char('e') || trimmed.at(i) == QLatin1Char('E'))) {
        plain += 'e';
        ++i;
        takeSign();
        if (takeDigits() == 0)
            return std::nullopt;
    }
    if (i != trimmed.size())
        return std::nullopt;
    // from_chars does not take a leading '+'.
    const std::size_t start = plain.front() == '+' ? 1 : 0;
    double value = 0;
    const auto result = std::from_chars(plain.data() + start, plain.data() + plain.size(), value);
    if (result.ec != std::errc())
        return std::nullopt;
    return value;
}

} // namespace korva
