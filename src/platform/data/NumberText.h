// Numbers in the text form databases write them: "-12", "1234.50", "1e-3".
#pragma once

#include <QByteArrayView>
#include <QtGlobal>

namespace korva {

/// A whole number and nothing else, not even blanks.
bool parseIntegerText(QByteArrayView text, qint64& value);
/// A decimal or floating-point number and nothing else.
bool parseDoubleText(QByteArrayView text, double& value);
/// A whole number, also when written with decimals ("12.00"); false for a fraction or a value
/// beyond 64 bits.
bool parseWholeNumberText(QByteArrayView text, qint64& value);

} // namespace korva
