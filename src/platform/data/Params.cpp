// Parameter lists that follow the query text.
#include "platform/data/Params.h"

#include "platform/core/Errors.h"

#include <algorithm>

namespace korva {

Param* Params::find(const QString& name) {
    for (const auto& param : m_params) {
        if (param->name().compare(name, Qt::CaseInsensitive) == 0)
            return param.get();
    }
    return nullptr;
}

Param& Params::byName(const QString& name) {
    if (Param* param = find(name))
        return *param;
    throw DatabaseError(QStringLiteral("Parameter '%1' not found").arg(name));
}

void Params::update(const QStringList& names) {
    std::vector<std::unique_ptr<Param>> updated;
    updated.reserve(size_t(names.size()));
    for (const QString& name : names) {
        auto kept = std::find_if(m_params.begin(), m_params.end(), [&](const auto& param) {
            // A parameter already taken leaves an empty pointer in the old list, hence the null
            // test before its name is read.
            return param && param->name().compare(name, Qt::CaseInsensitive) == 0;
        });
        // Moving the pointer rather than the Param keeps references to a kept parameter valid.
        updated.push_back(kept != m_params.end() ? std::move(*kept)
                                                 : std::make_unique<Param>(name));
    }
    // Parameters not moved out are destroyed here, and pointers from find() to them end with them.
    m_params = std::move(updated);
}

} // namespace korva
