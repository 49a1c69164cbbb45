import QtQuick

// Picks one of `model`, a list of texts. `activated` tells of the player's choice.
Item {
    id: dropdown
    readonly property string kind: "Dropdown"
    property var model: []
    property int currentIndex: -1
    property bool open: false
    signal activated()

    implicitWidth: 420
    implicitHeight: Theme.controlHeight
    z: open ? 100 : 0

    Rectangle {
        anchors.fill: parent
        radius: Theme.radius
        color: Theme.card
        border.color: Theme.lip
        border.width: 4
        Text {
            anchors.fill: parent
            anchors.leftMargin: Theme.spacing
            anchors.rightMargin: Theme.spacing * 2
            verticalAlignment: Text.AlignVCenter
            text: dropdown.currentIndex >= 0 && dropdown.currentIndex < dropdown.model.length
                  ? dropdown.model[dropdown.currentIndex] : ""
            color: dropdown.enabled ? Theme.ink : Theme.muted
            font.family: Theme.font
            font.weight: Font.Black
            font.pixelSize: Theme.textSize
            elide: Text.ElideRight
        }
        Text {
            anchors.right: parent.right
            anchors.rightMargin: Theme.spacing
            anchors.verticalCenter: parent.verticalCenter
            text: dropdown.open ? "\u25B2" : "\u25BC"
            color: Theme.muted
            font.pixelSize: Theme.smallTextSize
        }
        MouseArea {
            anchors.fill: parent
            enabled: dropdown.enabled
            onClicked: dropdown.open = !dropdown.open
        }
    }
    Rectangle {
        visible: dropdown.open
        y: dropdown.height + 4
        width: dropdown.width
        height: options.height
        radius: Theme.radius
        color: Theme.card
        border.color: Theme.lip
        border.width: 4
        Column {
            id: options
            width: parent.width
            Repeater {
                model: dropdown.model
                delegate: Item {
                    required property int index
                    required property var modelData
                    width: options.width
                    height: Theme.controlHeight
                    Text {
                        anchors.fill: parent
                        anchors.leftMargin: Theme.spacing
                        verticalAlignment: Text.AlignVCenter
                        text: modelData
                        color: index === dropdown.currentIndex ? Theme.premium : Theme.ink
                        font.family: Theme.font
                        font.weight: Font.Black
                        font.pixelSize: Theme.textSize
                    }
                    MouseArea {
                        anchors.fill: parent
                        onClicked: {
                            dropdown.open = false
                            if (dropdown.currentIndex !== index) {
                                dropdown.currentIndex = index
                                dropdown.activated()
                            }
                        }
                    }
                }
            }
        }
    }
}
