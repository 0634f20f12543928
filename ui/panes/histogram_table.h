#pragma once
// The histogram's counts as a table beside its chart, a row a value: the byte
// ("0x41 'A'"), its count and its share of the bytes counted. A screen reader
// reads it cell by cell, where the chart is one picture.

#include <QAbstractTableModel>

namespace vantrel {

class Thistogram_chart;

class Thistogram_table : public QAbstractTableModel {
    Q_OBJECT
public:
    // The counts `chart` shows, followed as they change.
    explicit Thistogram_table(const Thistogram_chart& chart, QObject* parent = nullptr);

    [[nodiscard]] int rowCount(const QModelIndex& parent = {}) const override;
    [[nodiscard]] int columnCount(const QModelIndex& parent = {}) const override;
    [[nodiscard]] QVariant data(const QModelIndex& index, int role) const override;
    [[nodiscard]] QVariant headerData(int section, Qt::Orientation orientation, int role) const override;

private:
    const Thistogram_chart& chart_;
};

}  // namespace vantrel
