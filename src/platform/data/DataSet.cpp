// Data set life cycle, cursor and field lookup.
#include "platform/data/DataSet.h"

#include "platform/core/Errors.h"
#include "platform/data/Query.h"
#include "platform/data/RowStream.h"

#include <algorithm>

namespace korva {

// Holds the rows of a query and moves a cursor over them in one of two modes. By default open()
// fetches the whole result into the fields, and moves change only m_row and the two end flags.
// Forward only, the fields hold one block at a time, and next() swaps in another when the current
// one is used up. Both modes share m_rowCount, the rows held now, and m_blockStart, the rows
// before them, from which recNo() is worked out.
DataSet::DataSet() = default;

DataSet::~DataSet() = default;

RowTable DataSet::fetchRows() {
    if (!m_query)
        throw DatabaseError(QStringLiteral("The data set has no query to open"));
    return m_query->fetchAll();
}

std::unique_ptr<RowStream> DataSet::openRowStream(QueueThread reading) {
    if (!m_query)
        throw DatabaseError(QStringLiteral("The data set has no query to open"));
    return m_query->openStream(reading);
}

void DataSet::setForwardOnly(bool forwardOnly) {
    // Closing comes first because open rows belong to the mode they were read in: next() goes by
    // m_stream and requireBackwardMoves() by m_forwardOnly, and the two must agree.
    close();
    m_forwardOnly = forwardOnly;
}

void DataSet::open() {
    if (m_active)
        return;
    if (!m_forwardOnly) {
        RowTable table = fetchRows();
        makeFields(table);
        m_rowCount = table.rowCount;
    } else {
        m_stream = openRowStream(m_readingThread);
        m_nextBlock = m_stream->emptyBlock();
        // A second empty block gives its columns to the fields, because makeFields() moves them
        // out and m_nextBlock must stay whole for readBlock().
        RowTable fields = m_stream->emptyBlock();
        makeFields(fields);
        // Zero before the first read, as readNextBlock() adds the old count to m_blockStart.
        m_rowCount = 0;
        readNextBlock();
    }
    m_active = true;
    m_row = 0;
    m_bof = true;
    m_eof = m_rowCount == 0;
}

void DataSet::makeFields(RowTable& table) {
    m_fields.clear();
    m_fieldIndex.clear();
    for (size_t i = 0; i < table.columns.size(); ++i) {
        auto field = std::make_unique<Field>(std::move(table.columns[i]), std::move(table.data[i]));
        field->m_dataSet = this;
        field->m_index = int(i);
        // Upper-cased here and in findField(), so that names match without letter case. When two
        // columns share a name, the later one takes the entry and the earlier field is reached
        // only by its number.
        m_fieldIndex.insert(field->name().toUpper(), int(i));
        m_fields.push_back(std::move(field));
    }
}

bool DataSet::readNextBlock() {
    const qsizetype rows = m_stream->readBlock(m_nextBlock, kBlockRows);
    if (rows == 0)
        return false;
    // The block read becomes the fields' rows; the one they held takes the next block.
    const std::vector<ColumnDescription> columns = m_stream->shownColumns(m_nextBlock);
    for (size_t i = 0; i < m_fields.size(); ++i) {
        std::swap(m_fields[i]->m_data, m_nextBlock.data[i]);
        m_fields[i]->m_description.type = columns[i].type;
    }
    // Blocks of 1000, 1000 and 500 rows give starts of 0, 1000 and 2000, so the last row has recNo
    // 2000 + 499 + 1 = 2500.
    m_blockStart += m_rowCount;
    m_rowCount = rows;
    m_row = 0;
    return true;
}

void DataSet::requireBackwardMoves(const QString& move) const {
    if (m_forwardOnly)
        throw DatabaseError(
            QStringLiteral("The data set reads its rows once, in order: it cannot %1").arg(move));
}

qsizetype DataSet::recordCount() const {
    requireBackwardMoves(QStringLiteral("count its rows before reading them"));
    return m_rowCount;
}

void DataSet::close() {
    m_stream.reset();
    m_nextBlock = {};
    m_blockStart = 0;
    m_fields.clear();
    m_fieldIndex.clear();
    m_rowCount = 0;
    m_row = 0;
    m_bof = true;
    m_eof = true;
    m_active = false;
}

void DataSet::first() {
    if (m_blockStart > 0 || m_row > 0)
        requireBackwardMoves(QStringLiteral("go back to its first row"));
    m_row = 0;
    m_bof = true;
    m_eof = m_rowCount == 0;
}

void DataSet::next() {
    if (m_row + 1 < m_rowCount) {
        ++m_row;
        m_bof = false;
    } else if (m_stream && readNextBlock()) {
        m_bof = false;
    } else {
        // m_row stays on the last row, so currentRow() still points at it and recNo() keeps its
        // number.
        m_eof = true;
    }
}

void DataSet::prior() {
    requireBackwardMoves(QStringLiteral("move back"));
    if (m_row > 0) {
        --m_row;
        m_eof = false;
    } else {
        m_bof = true;
    }
}

void DataSet::last() {
    requireBackwardMoves(QStringLiteral("move to its last row"));
    m_row = std::max<qsizetype>(m_rowCount - 1, 0);
    m_eof = true;
    m_bof = m_rowCount == 0;
}

void DataSet::setRecNo(qsizetype recNo) {
    requireBackwardMoves(QStringLiteral("move to a row by its number"));
    if (m_rowCount == 0)
        return;
    // With 10 rows, recNo 0 goes to index 0 and recNo 12 to index 9.
    m_row = std::clamp<qsizetype>(recNo - 1, 0, m_rowCount - 1);
    m_bof = false;
    m_eof = false;
}

bool DataSet::locate(const QString& fieldName, const QVariant& value) {
    requireBackwardMoves(QStringLiteral("search its rows"));
    const Field& field = fieldByName(fieldName);
    // Converted once, before the scan, so that each row is compared with a ready cell.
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
