// The fetch buffers of one ODBC result: rows arrive a block at a time into bound arrays.
#pragma once

#include <QByteArray>
#include <QByteArrayView>
#include <QString>

#include <vector>

namespace korva::odbc {

/// How one column's values are fetched.
struct FetchFormat {
    short cType = 0;          ///< the ODBC C type the driver converts values to
    qsizetype width = 0;      ///< bytes of one value in the block; 0 reads it with SQLGetData only
    qsizetype terminator = 0; ///< bytes of the terminator the driver adds to text (0, 1 or 2)
};

/// The rows of an executed statement, fetched in blocks of bound column arrays. When every
/// column has a width, a block holds as many rows as fit a fixed budget; a value longer than
/// its width (a driver may under-declare text sizes) is read whole with SQLGetData. A column
/// without a width (a large object) makes every block one row long, read with SQLGetData in
/// column order. Throws DatabaseError with the driver's diagnostics.
class OdbcRowBlock {
public:
    /// `statement` must be executed and outlive this block. `getDataExtensions` is the
    /// connection's SQL_GETDATA_EXTENSIONS.
    OdbcRowBlock(void* statement, std::vector<FetchFormat> formats, unsigned getDataExtensions,
                 const QString& sql);

    /// Moves to the next row; false after the last one.
    bool next();
    /// The current row's value of `column` as the driver wrote it (text without terminator);
    /// false for null. Valid until the next call.
    bool cell(int column, QByteArrayView& value);

private:
    struct Column {
        FetchFormat format;
        std::vector<char> values;
        std::vector<long> indicators;
        QByteArray whole; ///< a value read with SQLGetData
        qsizetype wholeRow = -1;
        bool wholeNull = false;
    };

    void bindColumns();
    bool fetchBlock();
    /// Reads the current row's whole value of `column` with SQLGetData into Column::whole.
    void readWhole(int column);
    [[noreturn]] void fail(const QString& context) const;

    void* m_statement;
    QString m_sql;
    std::vector<Column> m_columns;
    unsigned m_getDataExtensions;
    bool m_rowByRow = false;
    unsigned long m_blockRows = 1;
    unsigned long m_fetched = 0;
    std::vector<unsigned short> m_rowStatus;
    unsigned long m_row = 0;    ///< the current row within the block
    qsizetype m_rowNumber = -1; ///< the current row within the result
    bool m_started = false;
    bool m_finished = false;
};

} // namespace korva::odbc
