import QtQuick
import Lumex

// How long a store item is still sold: a clock and the time left, after its state text. Hidden while the item does
// not end.
Item {
    id: root
    implicitWidth: row.implicitWidth + 2 * Theme.gap
    implicitHeight: 44

    Script { type: "TimerSection"; fields: ({ timerGroup: group, timerText: time }) }

    Item {
        id: group
        anchors.fill: parent
        RoundedBox { anchors.fill: parent; radius: height / 2; color: Theme.tray }
        Row {
            id: row
            anchors.centerIn: parent
            spacing: 8
            Icon { key: "Icon_Clock"; width: 30; height: 30; anchors.verticalCenter: parent.verticalCenter }
            Label {
                id: time
                anchors.verticalCenter: parent.verticalCenter
                color: Theme.onColour
                font.pixelSize: Theme.smallTextSize
                wrapMode: Text.NoWrap
            }
        }
    }
}
