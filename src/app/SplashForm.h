#pragma once

// The start window: no border, pale green, the program's name and "Verze "
// with the version.

#include <QElapsedTimer>
#include <QPointer>
#include <QWidget>

class QLabel;

class TSplashForm : public QWidget
{
    Q_OBJECT

public:
    explicit TSplashForm(QWidget *parent = nullptr);

    QString versionCaption() const;

protected:
    void showEvent(QShowEvent *event) override;

private:
    class ShadowLabel *VerzeJvxLabel;
};

// Keeps the splash window up while the program starts: opening the data
// folder, the main window, then opening the company (the databases, their
// upgrade, the first company's name). It goes when the start is over, and at
// once when any other window appears (a question, an error, the first
// company's dialog), so that it never covers one. A click takes it away too.
class StartSplash : public QObject
{
public:
    // Shows `splash` and paints it at once. It stays at least `minimumMs`
    // unless another window appears, so that a quick start does not just flash it.
    explicit StartSplash(QWidget *splash, int minimumMs = 1000);
    ~StartSplash() override;

    // The start is over: the splash goes (after the rest of the minimum time).
    void finish();
    bool isShown() const;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void close();

    QPointer<QWidget> m_splash;
    int m_minimumMs;
    QElapsedTimer m_shownFor;
};
