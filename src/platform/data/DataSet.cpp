// Data set life cycle, cursor and field lookup.
#include "platform/data/DataSet.h"

#include "platform/core/Errors.h"
#include "platform/data/Query.h"

#include <algorithm>

namespace korva {

DataSet::DataSet() = default;

DataSet::~DataSet() = default;

RowTable DataSet::fetchRows() {
    if (!m_query)
        throw DatabaseError(QStringLiteral("The data set has no query to open"));
    return m_query->fetchAll();
}

void DataSet::open() {
    if (m_active)
        return;
    RowTable table = fetchRows();
    m_fields.clear();
    m_fieldIndex.clear();
    for (size_t i = 0; i < table.columns.size(); ++i) {
        auto field = std::make_unique<Field>(std::move(table.columns[i]), std::move(table.data[i]));
        field->m_dataSet = this;
        field->m_index = int(i);
        m_fieldIndex.insert(field->name().toUpper(), int(i));
        m_fields.push_back(std::move(field));
    }
    m_rowCount = table.rowCount;
    m_active = true;
    first();
}

void DataSet::close() {
    m_fields.clear();
    m_fieldIndex.clear();
    m_rowCount = 0;
    m_row = 0;
    m_bof = true;
    m_eof = true;
    m_active = false;
}

void DataSet::first() {
    m_row = 0;
    m_bof = true;
    m_eof = m_rowCount == 0;
}

void DataSet::next() {
    if (m_row + 1 < m_rowCount) {
        ++m_row;
        m_bof = false;
    } else {
        m_eof = true;
    }
}

void DataSet::prior() {
    if (m_row > 0) {
        --m_row;
        m_eof = false;
    } else {
        m_bof = true;
    }
}

void DataSet::last() {
    m_row = std::max<qsizetype>(m_rowCount - 1, 0);
    m_eof = true;
    m_bof = m_rowCount == 0;
}

void DataSet::setRecNo(qsizetype recNo) {
    if (m_rowCount == 0)
        return;
    m_row = std::clamp<qsizetype>(recNo - 1, 0, m_rowCount - 1);
    m_bof = false;
    m_eof = false;
}

bool DataSet::locate(const QString& fieldName, const QVariant& value) {
    const Field& field = fieldByName(fieldName);
    const Field::Cell cell = field.toCell(value);
    for (qsizetype row = 0; row < m_rowCount; ++row) {
        if (field.cellEquals(row, cell)) {
            setRecNo(row + 1);
            return true;
        }
    }
    return false;
}

Field* DataSet::findField(const QString& name) const {
    const auto found = m_fieldIndex.constFind(name.toUpper());
    return found == m_fieldIndex.constEnd() ? nullptr : m_fields[size_t(*found)].get();
}

Field& DataSet::fieldByName(const QString& name) {
    if (Field* field = findField(name))
        return *field;
    throwFieldNotFound(name);
}

const Field& DataSet::fieldByName(const QString& name) const {
    if (const Field* field = findField(name))
        return *field;
    throwFieldNotFound(name);
}

void DataSet::throwFieldNotFound(const QString& name) {
    throw DatabaseError(QStringLiteral("Field '%1' not found").arg(name));
}

} // namespace korva
