import QtQuick
import Lumex

// A rounded box in a tester section that holds what code adds to `content`.
Rectangle {
    width: parent ? parent.width : 400
    height: content.height + 12
    radius: 8
    color: Theme.testerSubSection

    Column {
        id: content
        objectName: "content"
        x: 6
        y: 6
        width: parent.width - 12
        spacing: 6
    }
}
