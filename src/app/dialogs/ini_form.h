// The splash window shown while the program starts; it has no code of its own.
#pragma once

#include <QWidget>

namespace mv {

class TIniForm : public QWidget {
    Q_OBJECT
public:
    explicit TIniForm(QWidget* parent = nullptr);
};

} // namespace mv
