#pragma once

// A marker that carries an update order for a class that wants one. No class carries it yet.
struct ExecutionOrderAttribute {
    explicit constexpr ExecutionOrderAttribute(int executionOrder) : ExecutionOrder(executionOrder) {}

    int ExecutionOrder;
};
