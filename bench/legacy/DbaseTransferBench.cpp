// Transferring an old employee table of 10,000 rows with a note and a photo
// in every row into a fresh company. Prints the time of reading the table,
// of the transfer and the rows per second; the goal is the whole transfer
// under 10 s.

#include "DbfTable.h"
#include "DbfWriter.h"
#include "EmployeeTransfer.h"
#include "TestSupport.h"

#include "Base64.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QImage>
#include <QTemporaryDir>

#include <cstdio>

int main(int argc, char *argv[])
{
    QApplication app(argc, argv);
    const int rows = 10000;
    QTemporaryDir dir;
    QImage photo(24, 32, QImage::Format_RGB32);
    photo.fill(Qt::gray);
    const QByteArray picture = BitmapToBase64(photo).toLatin1();

    DbfWriter writer({{"FNAME", 'C', 30}, {"LNAME", 'C', 30}, {"ZENA", 'L', 1}, {"NAROZEN", 'N', 10},
                      {"OSCISLO", 'C', 10}, {"ADRBULICE", 'C', 40}, {"ADRBOBEC", 'C', 30}, {"NASTUP", 'N', 10},
                      {"PROPUSTEN", 'N', 10}, {"DATUMPORIZ", 'N', 10}, {"POZNAMKA", 'M', 10}, {"PIC", 'M', 10}},
                     DbfWriter::Memo::Dbase4, 0xC8, 512);
    for (int i = 0; i < rows; ++i)
        writer.addRow({"Jan", "Nov\xE1k " + QByteArray::number(i), i % 2 ? "T" : "F", QByteArray::number(25000 + i % 9000),
                       "Z" + QByteArray::number(i), "Dlouh\xE1 " + QByteArray::number(i), "Brno",
                       QByteArray::number(40000 + i % 3000), i % 5 ? "" : "44000", "",
                       "Pozn\xE1mka k zam\xECstnanci " + QByteArray::number(i) + "\r\nna dva \xF8\xE1" "dky", picture});
    writer.write(dir.path(), QStringLiteral("Zamest"));

    OpenCompany company;
    QElapsedTimer timer;
    timer.start();
    const DbfTable table = DbfTable::open(dir.filePath(QStringLiteral("Zamest.dbf")));
    const double readMs = timer.nsecsElapsed() / 1.0e6;
    timer.restart();
    {
        const EmployeeTransfer transfer(table);
        for (int i = 0; i < rows; ++i)
            transfer.statementFor(i, QDate::currentDate());
    }
    const double buildMs = timer.nsecsElapsed() / 1.0e6;
    timer.restart();
    const TransferResult result = EmployeeTransfer(table).run(company.company(), QDate::currentDate());
    const double transferS = timer.nsecsElapsed() / 1.0e9;

    std::printf("reading %d rows with memos                %9.1f ms\n", rows, readMs);
    std::printf("building the %d statements                %9.1f ms\n", rows, buildMs);
    std::printf("transferring %d employees                 %9.2f s  (goal 10 s, %.2f of it)\n", result.added,
                transferS, transferS / 10.0);
    std::printf("rows per second                              %9.0f\n", result.added / transferS);
    return result.added == rows ? 0 : 1;
}
