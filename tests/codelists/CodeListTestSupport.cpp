#include "CodeListTestSupport.h"

#include "SqlLiteral.h"

#include <QApplication>
#include <QTimer>

void WhenDialogShows(const std::function<void(QDialog *)> &action)
{
    // Polls until the modal dialog runs its own event loop.
    auto *timer = new QTimer;
    timer->setInterval(10);
    QObject::connect(timer, &QTimer::timeout, [timer, action] {
        auto *dialog = qobject_cast<QDialog *>(QApplication::activeModalWidget());
        if (!dialog || !dialog->isVisible())
            return;
        timer->stop();
        timer->deleteLater();
        action(dialog);
    });
    timer->start();
}

void FillTable(Connection &connection, const QString &table, const QStringList &columns,
               const QList<QStringList> &rows)
{
    connection.change([&] {
        connection.execute(SqlFormat("DELETE FROM %s;", {SqlValue::name(table)}));
        for (const QStringList &row : rows) {
            QList<SqlFragment> values;
            for (const QString &value : row)
                values << SqlFragment::literal(SqlValue::text(value));
            connection.execute(SqlFormat("INSERT INTO %s (%s) VALUES (%s);",
                                         {SqlValue::name(table), SqlValue::names(columns),
                                          SqlValue::fragment(SqlFragment::join(values, ","))}));
        }
    });
}

