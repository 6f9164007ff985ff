// How the lookup dialog opens: rows only, or rows under a search row.
#pragma once

namespace korva {

/// The values keep their numbers: callers of the original interface pass them as integers.
enum pgStyle {
    pgSingle = 0,     ///< the rows only
    pgWordSearch = 1, ///< the rows under the search row
};

} // namespace korva
