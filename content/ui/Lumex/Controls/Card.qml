// A cream card on a darker lip: the surface of panels, list entries and dialogs.
import QtQuick

Item {
    id: card
    property color colour: Theme.card
    property color lipColour: Theme.cardLip
    property int radius: Theme.radius
    default property alias content: body.data

    Rectangle {
        anchors.fill: parent
        anchors.topMargin: Theme.lip
        radius: card.radius
        color: card.lipColour
    }
    Rectangle {
        id: body
        anchors.fill: parent
        anchors.bottomMargin: Theme.lip
        radius: card.radius
        color: card.colour
    }
}
