// The named parameters of a query, derived from its text.
#pragma once

#include "platform/data/Param.h"

#include <QStringList>

#include <memory>
#include <vector>

namespace korva {

/// Parameters in order of first occurrence in the text; names compare without letter case.
class Params {
public:
    qsizetype count() const { return qsizetype(m_params.size()); }
    Param& at(qsizetype index) { return *m_params[size_t(index)]; }
    const Param& at(qsizetype index) const { return *m_params[size_t(index)]; }

    /// Throws DatabaseError "Parameter 'X' not found" for a name the text does not have.
    Param& byName(const QString& name);
    Param* find(const QString& name);

    /// Makes the list follow `names`: a parameter whose name is still there keeps its value
    /// (and stays the same object); the others are dropped.
    void update(const QStringList& names);

private:
    std::vector<std::unique_ptr<Param>> m_params;
};

} // namespace korva
