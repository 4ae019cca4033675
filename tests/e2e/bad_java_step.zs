java SendVerifiedInfo i:fifteen
