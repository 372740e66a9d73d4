/*
 * Checks a table model laid over a plain list of labelled rows by changing the list through the
 * model and reading it back from both sides. The rows are filled inside the model's reset, then
 * edited as a view would edit them and by label. A model tester stays attached from before the
 * first row, so a wrong signal or index fails the test.
 */
#include "ui/SetupRowsModel.h"
#include "model/ClearAll.h"

#include <QAbstractItemModelTester>
#include <QSignalSpy>
#include <QTest>

using namespace quarix;

class SetupRowsModelTest : public QObject {
    Q_OBJECT

private slots:
    void passesTheModelTesterAndEditsOnlyValues() {
        SetupRows rows;
        SetupRowsModel model(rows);
        QAbstractItemModelTester tester(&model,
                                        QAbstractItemModelTester::FailureReportingMode::QtTest);
        // The rows are written straight into the list, so the writing happens inside the reset.
        model.ResetWith([&] {
            rows.Write("Application Name", "");
            rows.Write("Installation License", "(none)");
        });
        QCOMPARE(model.rowCount(), 2);
        QCOMPARE(model.headerData(0, Qt::Horizontal).toString(), "Key");
        QCOMPARE(model.headerData(1, Qt::Horizontal).toString(), "Value");
        QVERIFY(!(model.flags(model.index(0, 0)) & Qt::ItemIsEditable));
        QVERIFY(model.flags(model.index(0, 1)) & Qt::ItemIsEditable);
        QVERIFY(!model.setData(model.index(0, 0), "Other"));
        QCOMPARE(rows.LabelAt(0), "Application Name");

        QVERIFY(model.setData(model.index(0, 1), "My = App"));
        QCOMPARE(rows.Read("application name"), "My = App");

        QSignalSpy changed(&model, &QAbstractItemModel::dataChanged);
        // The label matches whatever its case: row 1 changes in place and keeps its own spelling.
        model.WriteByLabel("INSTALLATION LICENSE", "/tmp/l.txt");
        QCOMPARE(changed.count(), 1);
        QCOMPARE(model.index(1, 1).data().toString(), "/tmp/l.txt");
        QCOMPARE(model.index(1, 0).data().toString(), "Installation License");

        model.WriteByLabel("Application Publisher", "Example Soft");
        QCOMPARE(model.rowCount(), 3);
        QCOMPARE(model.index(2, 0).data().toString(), "Application Publisher");
        QCOMPARE(model.index(2, 1).data().toString(), "Example Soft");
    }
};

QTEST_MAIN(SetupRowsModelTest)
#include "SetupRowsModelTest.moc"
