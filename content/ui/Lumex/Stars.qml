import QtQuick

// A row of stars: `count` of them filled out of `maximum`.
Row {
    id: stars
    property int count: 0
    property int maximum: 5
    property int size: 30
    spacing: 2

    Repeater {
        model: stars.maximum
        Icon {
            key: index < stars.count ? "Icon_LevelStar_Gold" : "Icon_LevelStar_Gold_Empty"
            width: stars.size
            height: stars.size
        }
    }
}
