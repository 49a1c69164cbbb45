import QtQuick

Label {
    font.pixelSize: Theme.headingSize
}
