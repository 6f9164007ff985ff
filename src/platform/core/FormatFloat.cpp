// Number formatting with format strings of placeholders, and the general number text.
//
// Rounding: the value is first taken as its 15-significant-digit decimal (DecimalDigits), then
// rounded half away from zero on those decimal digits. So 0.005, 1.005 and 2.675 all round up
// at two decimals, as a person reading the numbers expects, and a sum such as
// 0.1 + 0.2 + 0.045 (0.34500000000000003) rounds like 0.345 would.
#include "FormatFloat.h"

#include "DecimalDigits.h"

#include <QHash>
#include <QStringList>

#include <algorithm>
#include <charconv>
#include <cmath>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

namespace korva {

namespace {

constexpr int generalPrecision = 15;
constexpr int maxExponentDigits = 4;

/// One piece of a format section.
struct Token {
    enum Kind { Literal, IntDigit, FracDigit, Point, Exponent } kind = Literal;
    QString text;      // Literal: the text; Exponent: "E" or "e"
    QChar placeholder; // IntDigit, FracDigit: '0' or '#'
    bool exponentPlus = false;
    int exponentDigits = 0;
};

struct Section {
    std::vector<Token> tokens;
    bool grouping = false;
    int intPlaces = 0;
    int fracPlaces = 0;
    int forcedInt = 0; // integer placeholders from the first '0' on
    int minFrac = 0;   // fraction placeholders up to the last '0'
    bool exponent = false;
};

void appendLiteral(std::vector<Token>& tokens, const QString& text) {
    if (tokens.empty() || tokens.back().kind != Token::Literal)
        tokens.push_back({Token::Literal, {}, {}, false, 0});
    tokens.back().text += text;
}

Section parseSection(const QString& text) {
    Section section;
    bool seenPoint = false;
    int firstZeroInt = -1;
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar c = text.at(i);
        if (c == QLatin1Char('"') || c == QLatin1Char('\'')) {
            const qsizetype end = text.indexOf(c, i + 1);
            appendLiteral(section.tokens, text.mid(i + 1, end < 0 ? -1 : end - i - 1));
            i = end < 0 ? text.size() : end;
        } else if (section.exponent) {
            appendLiteral(section.tokens, c); // after the exponent everything is literal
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
            appendLiteral(section.tokens, c);
        }
    }
    if (firstZeroInt >= 0)
        section.forcedInt = section.intPlaces - firstZeroInt;
    return section;
}

/// Splits a format at the ';' that stand outside quotes; at most three sections.
QStringList splitSections(const QString& format) {
    QStringList sections{QString()};
    QChar quote;
    for (const QChar c : format) {
        if (!quote.isNull()) {
            if (c == quote)
                quote = QChar();
        } else if (c == QLatin1Char('"') || c == QLatin1Char('\'')) {
            quote = c;
        } else if (c == QLatin1Char(';')) {
            if (sections.size() == 3)
                break;
            sections.append(QString());
            continue;
        }
        sections.back() += c;
    }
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
    out.reserve(2 * intCount + static_cast<qsizetype>(fracDigits.size()) + 8);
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

/// A format split into its sections, each parsed.
struct ParsedFormat {
    QStringList texts;
    std::vector<Section> sections;
};

/// The parsed form of `format`, parsed once: a report formats the numbers of every row with
/// the same few formats, and parsing them took most of the time of formatting.
std::shared_ptr<const ParsedFormat> parsedFormat(const QString& format) {
    // Formats come from templates and code, a handful per report; one that makes them up as
    // it goes cannot grow the kept ones without end.
    constexpr qsizetype maxKeptFormats = 256;
    static std::mutex mutex;
    static QHash<QString, std::shared_ptr<const ParsedFormat>> kept;
    const std::lock_guard lock(mutex);
    if (const auto found = kept.constFind(format); found != kept.constEnd())
        return *found;
    if (kept.size() >= maxKeptFormats)
        kept.clear();
    auto parsed = std::make_shared<ParsedFormat>();
    parsed->texts = splitSections(format);
    for (const QString& text : parsed->texts)
        parsed->sections.push_back(parseSection(text));
    kept.insert(format, parsed);
    return parsed;
}

} // namespace

QString formatFloat(const QString& format, double value, const FormatSettings& settings) {
    if (!std::isfinite(value))
        return nonFiniteText(value);
    const std::shared_ptr<const ParsedFormat> parsed = parsedFormat(format);
    const QStringList& sections = parsed->texts;
    const DecimalDigits number(value);
    // A negative value with a negative section prints that section's own minus (or none);
    // with the positive section it gets a leading minus.
    qsizetype section = 0;
    bool prependMinus = false;
    if (number.isZero()) {
        if (sections.size() > 2 && !sections.at(2).isEmpty())
            section = 2;
    } else if (value < 0) {
        if (sections.size() > 1 && !sections.at(1).isEmpty())
            section = 1;
        else
            prependMinus = true;
    }
    if (sections.at(section).isEmpty())
        return floatToText(value, settings);
    const std::optional<QString> text =
        formatSection(parsed->sections[std::size_t(section)], number, settings);
    if (!text) // rounds to zero: print the zero form, never "-0,00"
        return formatFloat(format, 0.0, settings);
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
