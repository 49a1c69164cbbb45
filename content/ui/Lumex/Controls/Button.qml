// The game's push button: a coloured slab on a darker lip that sinks when pressed. `kind` names what it does (go,
// premium, collect, stop, gold, neutral). It may show a text, an amount with its currency icon, or both.
import QtQuick

Item {
    id: button
    property string kind: "go"
    property string text: ""
    property string amount: ""
    property string icon: ""
    property bool interactive: true
    readonly property bool pressed: touch.pressed && interactive
    signal clicked()

    implicitWidth: Math.max(Theme.controlHeight * 2.4, row.implicitWidth + Theme.padding * 2)
    implicitHeight: Theme.controlHeight
    opacity: enabled ? 1 : 0.55

    readonly property color face: enabled ? Theme.actionColour(kind) : Theme.neutral

    Rectangle {
        anchors.fill: parent
        anchors.topMargin: Theme.lip
        radius: Theme.radius
        color: Theme.lipOf(button.face)
    }
    Rectangle {
        id: slab
        width: parent.width
        height: parent.height - Theme.lip
        y: button.pressed ? Theme.lip * 0.7 : 0
        radius: Theme.radius
        color: button.face
        Behavior on y { NumberAnimation { duration: Theme.quick / 2; easing.type: Easing.OutQuad } }

        Row {
            id: row
            anchors.centerIn: parent
            spacing: Theme.gap / 2
            Text {
                visible: button.text !== ""
                text: button.text
                anchors.verticalCenter: parent.verticalCenter
                width: Math.min(implicitWidth, button.width - Theme.padding * 2
                                - (amountText.visible ? amountText.implicitWidth : 0)
                                - (currency.visible ? currency.width : 0))
                font.family: Theme.font
                font.weight: Theme.heavy
                font.pixelSize: Theme.textLarge
                minimumPixelSize: Theme.textSmall
                fontSizeMode: Text.HorizontalFit
                elide: Text.ElideRight
                color: Theme.inkOnColour
                style: Text.Raised
                styleColor: Qt.darker(button.face, 1.25)
            }
            Text {
                id: amountText
                visible: button.amount !== ""
                text: button.amount
                anchors.verticalCenter: parent.verticalCenter
                font.family: Theme.font
                font.weight: Theme.heavy
                font.pixelSize: Theme.textLarge
                color: Theme.inkOnColour
                style: Text.Raised
                styleColor: Qt.darker(button.face, 1.25)
            }
            Icon {
                id: currency
                key: button.icon
                width: Theme.textLarge * 1.2
                height: width
                anchors.verticalCenter: parent.verticalCenter
            }
        }
    }
    MouseArea {
        id: touch
        anchors.fill: parent
        enabled: button.enabled && button.interactive
        onClicked: button.clicked()
    }
}
