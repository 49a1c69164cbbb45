import QtQuick

// A cream card on a darker lip. What it holds is declared inside it, over the face.
Item {
    id: card
    readonly property string kind: "Card"
    property color colour: Theme.card
    implicitWidth: 640
    implicitHeight: 480

    RoundedBox {
        z: -2
        anchors.fill: parent
        anchors.topMargin: Theme.lipHeight
        radius: Theme.radius
        stretches: true
        color: Theme.lip
    }
    RoundedBox {
        z: -1
        anchors.fill: parent
        anchors.bottomMargin: Theme.lipHeight
        radius: Theme.radius
        stretches: true
        color: card.colour
    }
}
