// Which kind of number a QVariant holds, as the data layer sorts values it is handed.
#pragma once

class QVariant;

namespace korva {

/// True for the whole-number types: bool, the signed and unsigned integers of every width and
/// the character types.
bool isIntegerVariant(const QVariant& value);

/// True for double and float.
bool isFloatVariant(const QVariant& value);

} // namespace korva
