// The error the plant database tooling raises: a one-line message a person can act on.
#pragma once

#include "platform/core/Errors.h"

namespace korva::plantdb {

class PlantDbError : public Error {
public:
    using Error::Error;
};

} // namespace korva::plantdb
