// Shared pieces of the lookup dialog tests: the grid's texts and the database fixture.
#pragma once

#include "TestDatabases.h"
#include "platform/data/Query.h"

#include <QAbstractButton>
#include <QAbstractItemModel>
#include <QHeaderView>
#include <QPoint>
#include <QStringList>
#include <QTableView>
#include <QTest>
#include <QWidget>

#include <gtest/gtest.h>

#include <initializer_list>

namespace korva::test {

/// The texts of one grid column, top to bottom.
inline QStringList columnTexts(const QTableView* grid, int column) {
    QStringList texts;
    const QAbstractItemModel* model = grid->model();
    for (int row = 0; row < model->rowCount(); ++row)
        texts << model->index(row, column).data().toString();
    return texts;
}

/// The middle of a column's title, in the header's viewport.
inline QPoint titlePoint(const QTableView* grid, int column) {
    const QHeaderView* header = grid->horizontalHeader();
    return {header->sectionViewportPosition(column) + header->sectionSize(column) / 2,
            header->height() / 2};
}

/// A double click on a cell as a mouse makes it: press, release, double click, release.
inline void doubleClickCell(QTableView* grid, int row, int column) {
    QWidget* viewport = grid->viewport();
    const QPoint at = grid->visualRect(grid->model()->index(row, column)).center();
    QTest::mousePress(viewport, Qt::LeftButton, {}, at);
    QTest::mouseRelease(viewport, Qt::LeftButton, {}, at);
    QTest::mouseDClick(viewport, Qt::LeftButton, {}, at);
    QTest::mouseRelease(viewport, Qt::LeftButton, {}, at);
}

/// Each of `controls` lies inside `dialog` (they are laid out in the dialog's designed width),
/// and each button is at least as wide as its caption needs.
inline void expectInsideWithFullCaptions(const QWidget& dialog,
                                         std::initializer_list<const QWidget*> controls) {
    for (const QWidget* control : controls) {
        const QRect place(control->mapTo(&dialog, QPoint(0, 0)), control->size());
        EXPECT_TRUE(dialog.rect().contains(place))
            << control->objectName().toStdString() << " lies outside the dialog";
        if (qobject_cast<const QAbstractButton*>(control)) {
            EXPECT_GE(control->width(), control->sizeHint().width())
                << control->objectName().toStdString() << " cuts its caption";
        }
    }
}

/// Runs a statement that returns one number.
inline qint64 scalar(Connection& connection, const QString& sql) {
    Query query(connection);
    query.setText(sql);
    query.open();
    return query.field(0).asInteger();
}

} // namespace korva::test
