#pragma once

#include "PrintSettings.h"

#include <QDialog>

class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QSpinBox;

// CommonDialog1, the program's own print dialog. It only shows what it is given, the
// destinations that the print server offered (PrintServerCheck asked for them on a thread of
// its own, with a bound), and asks nothing of the print server itself, so that a server that
// stops answering cannot hold the window. It offers each destination, the default first and
// instances by their names, with its paper sizes, orientation, two-sided printing, colour mode,
// copies and collation, starting from the options saved for it; and a PDF file instead of a
// printer. Every text is Japanese, and every control has a name for screen readers.
class PrintDialog : public QDialog {
    Q_OBJECT
public:
    PrintDialog(const QList<PrintDestination>& destinations, QWidget* parent);

    // What the user chose. Sides and colour mode are set only when the user changed them from
    // what the destination started with, so that options saved for it in any form (a driver's
    // ColorModel, for instance) stay in force otherwise.
    PrintSettings settings() const;

private:
    void chooseDestination(int index);
    void fillPaper(const QStringList& media, const QString& preferred);
    void updateButtons();
    void browse();
    const PrintDestination* destination() const; // nothing while the PDF file is chosen

    QList<PrintDestination> m_destinations;
    int m_startSides = -1;  // the sides item the destination started with
    int m_startColour = -1; // the colour item the destination started with

    QComboBox* m_printer = nullptr;
    QLabel* m_description = nullptr;
    QLabel* m_saved = nullptr;
    QLineEdit* m_file = nullptr;
    QPushButton* m_browse = nullptr;
    QComboBox* m_paper = nullptr;
    QComboBox* m_orientation = nullptr;
    QComboBox* m_sides = nullptr;
    QComboBox* m_colour = nullptr;
    QSpinBox* m_copies = nullptr;
    QCheckBox* m_collate = nullptr;
    QPushButton* m_print = nullptr;
};
