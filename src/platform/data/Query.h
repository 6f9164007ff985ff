// A statement on a connection: SQL text as lines, named parameters, execute or open.
#pragma once

#include "platform/data/DataSet.h"
#include "platform/data/Params.h"

#include <QString>
#include <QStringList>

namespace korva {

class Connection;

/// The parameters follow the text: setting it derives them again (":NAME", names compared
/// without letter case), keeping the values of names that are still there. A query runs on
/// its connection, which opens on demand; open() keeps its rows like any data set.
class Query : public DataSet {
public:
    explicit Query(Connection& connection);
    ~Query() override;

    Connection& connection() const { return m_connection; }

    /// Sets the text as lines; closes the query.
    void setSql(const QStringList& lines);
    const QStringList& sql() const { return m_lines; }
    /// Sets the text, split into lines at CR LF, CR or LF (a final line break adds no line).
    void setText(const QString& text);
    /// The lines, each followed by CR LF.
    QString text() const;

    Params& params() { return m_params; }
    /// Throws DatabaseError "Parameter 'X' not found".
    Param& paramByName(const QString& name) { return m_params.byName(name); }

    /// Runs the statement for its effect; any rows are dropped.
    void execSql();
    /// Runs the statement and returns every row, leaving this query as it is.
    RowTable fetchAll();
    /// Runs the statement and leaves it open for its rows to be read a block at a time, on
    /// `reading`.
    std::unique_ptr<RowStream> openStream(QueueThread reading);

protected:
    RowTable fetchRows() override { return fetchAll(); }
    std::unique_ptr<RowStream> openRowStream(QueueThread reading) override {
        return openStream(reading);
    }

private:
    /// How the driver is asked to deliver the rows.
    enum class RowReading { AtOnce, Streamed };

    /// Prepares, binds and runs the statement; throws DatabaseError naming this query's text.
    template <typename Work> auto run(RowReading reading, Work work);

    Connection& m_connection;
    QStringList m_lines;
    Params m_params;
};

} // namespace korva
